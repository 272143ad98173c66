/*
 * Reads the lateral layout's limits from JSON and draws how many switches a replacement absorbs.
 * FromJson leaves type checks to JsonFields, adds range checks of its own and returns a value only
 * if the shared error text is still empty at the end. The first failure turns later reads into
 * no-ops, so checks across several fields first ask Ok(). New works at draw time from the loaded
 * range and curve.
 */
#include "levels/TileSwitchParam.h"

#include <algorithm>

#include "engine/math/PlatformRandom.h"
#include "levels/detail/JsonFields.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Levels {
namespace {

using detail::JsonFields;
using detail::ReadCurve;
using Vel_Package::FuncMath;

void ReadSpeeds(JsonFields& fields, const char* key, std::vector<SwitchSpeed>& speeds, bool mustMove) {
  fields.ReadList<SwitchSpeed>(key, speeds, [](JsonFields& item, SwitchSpeed& speed) {
    item.Read("speed", speed.speed);
    item.Read("noiseRange", speed.noiseRange);
    item.Read("randomRatio", speed.randomRatio);
    if (speed.randomRatio < 0) item.Fail("randomRatio is negative");
  });
  if (!mustMove) return;
  // The layout draws until it gets a nonzero speed: some weighted interval has to exclude 0.
  const bool canMove = std::any_of(speeds.begin(), speeds.end(), [](const SwitchSpeed& s) {
    // Signs do not matter, only whether the noise can reach 0: speed 1 with noise 0.4 spans 0.6 to
    // 1.4 and passes, while speed 0.3 with noise 0.5 spans -0.2 to 0.8 and does not.
    return s.randomRatio > 0 && std::abs(s.speed) > std::abs(s.noiseRange);
  });
  // An absent list stays empty and fails here too, so mustMove in effect makes the key required.
  if (fields.Ok() && !canMove)
    fields.Fail(std::string(key) + ": needs an entry with positive weight whose interval excludes 0");
}

void ReadReplace(JsonFields& fields, const char* key, SwitchReplace& replace) {
  fields.ReadObject(key, [&](JsonFields& nested) {
    nested.Read("ratio", replace.ratio);
    // Filled with the current limits first, so an absent "range" writes the same values back.
    int range[2] = {replace.range.min, replace.range.max};
    nested.Read("range", std::span<int>(range));
    replace.range = {range[0], range[1]};
    ReadCurve(nested, "rangeCurve", replace.rangeCurve);
    if (replace.ratio < 0 || replace.ratio > 1) nested.Fail("ratio is outside 0 to 1");
    if (replace.range.min > replace.range.max) nested.Fail("range min is above max");
  });
}

}  // namespace

int SwitchReplace::New() const {
  const float u = engine::PlatformRandom::Range(0.0f, 1.0f);
  const float curve = std::clamp(rangeCurve.Evaluate(u), 0.0f, 1.0f);
  // Half a unit is added at both ends so that, with a straight curve, the end values are as likely
  // as the inner ones: 1 to 3 becomes 0.5 to 3.5, and a curve value of 0.9 gives 3.2, hence 3.
  const float v = FuncMath::Lerp(static_cast<float>(range.min) - 0.5f, static_cast<float>(range.max) + 0.5f, curve);
  // Rounding at the very edge could leave the range. The clamp needs min <= max, which ReadReplace
  // checks.
  return std::clamp(FuncMath::RoundToInt(v), range.min, range.max);
}

std::optional<TileSwitchParam> TileSwitchParam::FromJson(const nlohmann::json& json, std::string& error) {
  // Empty means success to JsonFields; text left from an earlier call would stop every read.
  error.clear();
  TileSwitchParam param;
  JsonFields fields(json, "", error);
  fields.Read("tileGenerateRange", param.tileGenerateRange);
  ReadSpeeds(fields, "speed", param.speed, true);
  fields.Read("minSwitchDistance", param.minSwitchDistance);
  fields.Read("tileNoiseXDistance", param.tileNoiseXDistance);
  fields.Read("sameDirectionRatio", param.sameDirectionRatio);
  ReadReplace(fields, "crossDirectionRatio", param.crossDirectionRatio);
  ReadReplace(fields, "straightDirectionRatio", param.straightDirectionRatio);
  fields.ReadObject("backBone", [&](JsonFields& nested) { ReadSpeeds(nested, "speed", param.backBone.speed, false); });
  // Has to follow the last read, since any key not asked for by then is reported as unknown.
  fields.Finish();
  if (fields.Ok() && param.crossDirectionRatio.ratio + param.straightDirectionRatio.ratio > 1)
    fields.Fail("crossDirectionRatio and straightDirectionRatio add up to more than 1");
  if (!fields.Ok()) return std::nullopt;
  return param;
}

std::optional<TileSwitchParam> TileSwitchParam::Load(const std::string& path, std::string& error) {
  return detail::LoadAsset<TileSwitchParam>(path, error);
}

}  // namespace Ryzo::Scripts::Levels
