/*
 * Draws a frame's batches of textured quads with OpenGL ES 3.0, using one shader program and one
 * vertex array. Create builds these; CreateTexture uploads a picture with its mip chain and files
 * it under an id, by which the batches name it. Draw uploads the vertices, runs the passes in
 * their given order and, with anti-aliasing on, resolves the result into the window's framebuffer.
 * LimitFramesAhead and ReadPixels work on what Draw left behind. The GL context must be current on
 * the calling thread throughout, for the destructor too.
 */
#include "engine/render/GlesDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

// Texels as bytes: channels a texel (4 for RGBA, 1 for coverage), rows packed.
struct TexelView {
  // Borrowed: the picture behind it must outlive the view.
  const unsigned char* bytes;
  int width;
  int height;
  int channels;
};

namespace {

// Samples per pixel of the anti-aliased target on a GPU.
constexpr GLint kGpuSamples = 4;

// Recognises CPU renderers by the name GL reports; a missing name counts as a GPU. Build uses this
// to leave multisampling off where each extra sample would cost processor time.
bool IsSoftwareRasteriser() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

// The attribute locations are fixed here and must agree with the pointers that Build sets up.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAdditive;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vAdditive;
void main() {
  vUv = aUv;
  vColor = aColor;
  vAdditive = aAdditive;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vAdditive;
out vec4 fragColor;
void main() {
  // Textures hold premultiplied colour, so filtering never pulls the black of clear texels into an
  // edge; the vertex colour is a straight tint. An additive quad leaves the destination's share at 1.
  vec4 t = texture(uTexture, vUv);
  vec4 c = vec4(t.rgb * vColor.rgb, t.a) * vColor.a;
  fragColor = vec4(c.rgb, c.a * (1.0 - vAdditive));
}
)";

// Returns 0 on failure, a name GL does not give to a shader, so the caller can test the result
// like a flag.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Debug::LogError(std::string("Shader did not compile: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The picture with its colour multiplied by its alpha, as the shader expects its textures.
Image Premultiplied(const Image& image) {
  Image out(image.Width(), image.Height());
  const std::uint32_t* from = image.Data();
  std::uint32_t* to = out.Data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(image.Width()) * image.Height(); i < n; ++i) {
    // Red is the lowest byte of the packed texel and alpha the highest.
    const std::uint32_t p = from[i];
    const std::uint32_t a = p >> 24;
    // Adding 127 rounds to the nearest: 200 at alpha 128 is (25600 + 127) / 255 = 100. Alpha 255
    // leaves a channel as it is, alpha 0 clears it.
    auto scale = [a](std::uint32_t channel) { return (channel * a + 127) / 255; };
    to[i] = scale(p & 0xff) | (scale((p >> 8) & 0xff) << 8) | (scale((p >> 16) & 0xff) << 16) | (a << 24);
  }
  return out;
}

// The next smaller level of a premultiplied picture: each texel the mean of the (up to) 2x2 it covers.
std::vector<unsigned char> HalvedLevel(const TexelView& level, int width, int height) {
  const int c = level.channels;
  std::vector<unsigned char> out(static_cast<std::size_t>(width) * height * c);
  // The clamp matters for a side already down to 1, whose only row or column is then counted
  // twice. With sides halved as UploadLevels does, longer ones stay inside, and an odd side's last
  // texel is left out: 5 become 2, made from texels 0 to 3.
  const int lastX = level.width - 1;
  const int lastY = level.height - 1;
  const auto rowBytes = static_cast<std::size_t>(level.width) * c;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row0 = level.bytes + static_cast<std::size_t>(std::min(2 * y, lastY)) * rowBytes;
    const unsigned char* row1 = level.bytes + static_cast<std::size_t>(std::min(2 * y + 1, lastY)) * rowBytes;
    unsigned char* to = out.data() + static_cast<std::size_t>(y) * width * c;
    for (int x = 0; x < width; ++x) {
      const int x0 = std::min(2 * x, lastX) * c;
      const int x1 = std::min(2 * x + 1, lastX) * c;
      for (int k = 0; k < c; ++k) {
        const int sum = row0[x0 + k] + row0[x1 + k] + row1[x0 + k] + row1[x1 + k];
        // Adding 2 before the division rounds to the nearest, halves upwards: a sum of 6 gives 2.
        to[x * c + k] = static_cast<unsigned char>((sum + 2) / 4);
      }
    }
  }
  return out;
}

GLenum PixelFormat(int channels) { return channels == 1 ? GL_RED : GL_RGBA; }

// Levels of a full mipmap chain down to 1x1.
GLsizei MipLevels(int width, int height) {
  // 1024x512 takes ten halvings of the longer side, so 11 levels. GL refuses storage with more
  // levels than that.
  GLsizei levels = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

// Fills every level of the bound texture from level 0. The smaller levels are made here rather than with
// glGenerateMipmap: a software renderer takes far longer to draw them, a stall while the run loads.
void UploadLevels(const TexelView& texels, GLsizei levels) {
  // The rows are packed. At GL's default alignment of 4 it would expect padding after one-channel
  // rows whose width is not a multiple of 4, and the picture would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = PixelFormat(texels.channels);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texels.width, texels.height, format, GL_UNSIGNED_BYTE, texels.bytes);
  std::vector<unsigned char> smaller;
  TexelView level = texels;
  for (GLint index = 1; index < levels; ++index) {
    const int width = std::max(1, level.width / 2);
    const int height = std::max(1, level.height / 2);
    // level still points into smaller while it is being read, so the next level is built apart and
    // swapped in afterwards.
    std::vector<unsigned char> next = HalvedLevel(level, width, height);
    smaller.swap(next);
    level = {smaller.data(), width, height, level.channels};
    glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, width, height, format, GL_UNSIGNED_BYTE, level.bytes);
  }
}

// Works on the bound texture. Mipmap modes go to the minifying filter alone, since GL does not
// accept them for magnifying.
void ApplySampling(const TextureOptions& options) {
  const GLint wrap = options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  const bool linear = options.filter == TextureFilter::Linear;
  const GLint minify = options.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                       : (linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

void ApplyBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      return;
    case BlendMode::Alpha:
    case BlendMode::Additive:
      // Premultiplied: the shader scales colour by alpha and zeroes alpha for additive quads.
      glEnable(GL_BLEND);
      // The result is source + destination * (1 - source alpha). Alpha and additive quads share
      // this state, as the difference travels in the vertices.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      return;
  }
}

}  // namespace

// When Build fails, the half-made device is destroyed here; its destructor skips the members that
// are still 0.
std::unique_ptr<GlesDevice> GlesDevice::Create(int samples) {
  std::unique_ptr<GlesDevice> device(new GlesDevice());
  if (!device->Build(samples)) return nullptr;
  return device;
}

bool GlesDevice::Build(int samples) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vertex || !fragment) return false;
  _program = glCreateProgram();
  glAttachShader(_program, vertex);
  glAttachShader(_program, fragment);
  glLinkProgram(_program);
  // The linked program keeps what it needs; GL frees the shaders once the program they are
  // attached to goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Debug::LogError("Shader program did not link.");
    return false;
  }
  _viewProjectionLocation = glGetUniformLocation(_program, "uViewProjection");
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (samples == kAutoSamples) samples = IsSoftwareRasteriser() ? 1 : kGpuSamples;
  // 0 means drawing straight into the window. With a maximum of 8, a request for 4 gives 4 and one
  // for 16 gives 8; the 1 chosen for a CPU renderer gives 0.
  _samples = samples >= 2 && maxSamples >= 2 ? std::min<int>(maxSamples, samples) : 0;
  glUseProgram(_program);
  // Sets a uniform of the program in use, hence glUseProgram first. Unit 0 is the one Draw makes
  // active.
  glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);

  glGenVertexArrays(1, &_vao);
  // Bound before the buffers, because it records the index buffer and, with each attribute
  // pointer, the vertex buffer bound at that moment. The GL_ARRAY_BUFFER binding itself is not
  // recorded, so Draw binds it again for its upload.
  glBindVertexArray(_vao);
  glGenBuffers(1, &_vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glGenBuffers(1, &_indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, additive)));
  glBindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

GlesDevice::~GlesDevice() {
  if (_lastFrameFence) glDeleteSync(static_cast<GLsync>(_lastFrameFence));
  // The two names of a pair are generated together, so testing the first is enough.
  if (_target[0]) glDeleteFramebuffers(2, _target);
  if (_targetColor[0]) glDeleteRenderbuffers(2, _targetColor);
  for (auto& [id, texture] : _textures) glDeleteTextures(1, &texture.handle);
  if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
  if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_program) glDeleteProgram(_program);
}

TextureId GlesDevice::CreateTexture(const Image& image, const TextureOptions& options) {
  // Kept in a local because the view passed on only borrows it; GL has copied the texels by the
  // time the call returns.
  const Image texels = Premultiplied(image);
  return CreateTexture(
      {reinterpret_cast<const unsigned char*>(texels.Data()), image.Width(), image.Height(), 4}, options);
}

TextureId GlesDevice::CreateTexture(const AlphaImage& image, const TextureOptions& options) {
  // White with the coverage as alpha, premultiplied: the coverage in all four channels.
  return CreateTexture({image.Data(), image.Width(), image.Height(), 1}, options);
}

TextureId GlesDevice::CreateTexture(const TexelView& texels, const TextureOptions& options) {
  GLuint handle = 0;
  glGenTextures(1, &handle);
  glBindTexture(GL_TEXTURE_2D, handle);
  // Immutable storage holds every level from the start: levels added one by one would make the driver
  // keep a copy of each beside the texture it assembles them into.
  const GLsizei levels = options.mipmaps ? MipLevels(texels.width, texels.height) : 1;
  // Fixes size, format and level count for the texture's life, which is why UpdateTexture insists
  // on the same size and kind.
  glTexStorage2D(GL_TEXTURE_2D, levels, texels.channels == 1 ? GL_R8 : GL_RGBA8, texels.width, texels.height);
  if (texels.channels == 1) {
    const GLint coverage[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
    // The swizzle parameters for R, G, B and A have consecutive values, so adding i reaches each
    // in turn.
    for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, coverage[i]);
  }
  ApplySampling(options);
  UploadLevels(texels, levels);
  // Ids count upwards and are not handed out again on destruction, so a batch with a stale id
  // finds no texture instead of a wrong one.
  const TextureId id = _nextId++;
  _textures.emplace(id, Texture{handle, texels.width, texels.height, texels.channels, levels});
  return id;
}

void GlesDevice::UpdateTexture(TextureId texture, const Image& image) {
  const Image texels = Premultiplied(image);
  UpdateTexture(texture, {reinterpret_cast<const unsigned char*>(texels.Data()), image.Width(), image.Height(), 4});
}

void GlesDevice::UpdateTexture(TextureId texture, const AlphaImage& image) {
  UpdateTexture(texture, {image.Data(), image.Width(), image.Height(), 1});
}

void GlesDevice::UpdateTexture(TextureId texture, const TexelView& texels) {
  auto found = _textures.find(texture);
  PH_ASSERT(found != _textures.end(), "updating a texture that does not exist");
  const Texture& stored = found->second;
  PH_ASSERT(stored.width == texels.width && stored.height == texels.height && stored.channels == texels.channels,
            "a texture update must keep the texture's size and kind");
  glBindTexture(GL_TEXTURE_2D, stored.handle);
  // Remakes the smaller levels as well, or a shrunken quad would still show the old picture.
  UploadLevels(texels, stored.levels);
}

void GlesDevice::DestroyTexture(TextureId texture) {
  auto found = _textures.find(texture);
  // An unknown id is ignored, so destroying a texture twice does no harm.
  if (found == _textures.end()) return;
  glDeleteTextures(1, &found->second.handle);
  _textures.erase(found);
}

// Needs _vao bound, since the index buffer binding belongs to it. The indices are the same for
// each frame, so they are uploaded again only on growth: 3000 quads raise the capacity from 1024
// to 4096.
void GlesDevice::EnsureIndices(std::size_t quads) {
  if (quads <= _indexQuads) return;
  std::size_t capacity = std::max<std::size_t>(1024, _indexQuads);
  while (capacity < quads) capacity *= 2;
  std::vector<GLuint> indices(capacity * 6);
  for (std::size_t quad = 0; quad < capacity; ++quad) {
    const auto base = static_cast<GLuint>(quad * 4);
    // Two triangles share the diagonal from corner 0 to corner 2: quad 1 gets 4, 5, 6 and 4, 6, 7.
    // The four vertices must therefore run round the quad's edge.
    const GLuint pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::copy(std::begin(pattern), std::end(pattern), indices.begin() + static_cast<std::ptrdiff_t>(quad * 6));
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  _indexQuads = capacity;
}

void GlesDevice::EnsureTarget(glm::ivec2 size) {
  // Storage is remade only when the frame's size changes; without multisampling no target is
  // needed.
  if (_samples == 0 || size == _targetSize) return;
  if (!_target[0]) glGenFramebuffers(2, _target);
  if (!_targetColor[0]) glGenRenderbuffers(2, _targetColor);
  bool complete = true;
  for (int i = 0; i < 2; ++i) {
    glBindRenderbuffer(GL_RENDERBUFFER, _targetColor[i]);
    // Target 0 is the multisampled one; 0 samples give target 1 ordinary storage to resolve into.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, i == 0 ? _samples : 0, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _target[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _targetColor[i]);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete) {
    Debug::LogWarning("No multisampled target here; drawing without anti-aliasing.");
    // Lasting: later calls return at the first test, and Draw goes straight to the window.
    _samples = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _targetSize = size;
}

// Takes passes and batches as they come and sorts nothing, so the list must already run from back
// to front, with four vertices to a quad.
void GlesDevice::Draw(const DrawList& frame) {
  _lastFrameSize = frame.framebufferSize;
  EnsureTarget(frame.framebufferSize);
  // Into the multisampled target, resolved into the window's framebuffer at the end.
  glBindFramebuffer(GL_FRAMEBUFFER, _samples ? _target[0] : 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frame.framebufferSize.x, frame.framebufferSize.y);
  glClearColor(frame.borderColor.r, frame.borderColor.g, frame.borderColor.b, frame.borderColor.a);
  // Fills the whole framebuffer, so the border colour remains wherever no pass draws.
  glClear(GL_COLOR_BUFFER_BIT);

  glUseProgram(_program);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  // Orphan the buffer so the driver need not wait for last frame's draws. Its size only ever doubles: a
  // store of the same size every frame lets the driver's allocator hand back the block it just freed,
  // where one of each frame's own size would leave the heap in ever more pieces over a run.
  const std::size_t bytes = frame.vertices.size() * sizeof(Vertex);
  // After 100 KB, a frame of 120 KB raises the store to 200 KB, and frames up to that size then
  // reuse the figure.
  if (bytes > _vertexCapacity) _vertexCapacity = std::max(bytes, 2 * _vertexCapacity);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCapacity), nullptr, GL_STREAM_DRAW);
  if (!frame.vertices.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.vertices.data());
  EnsureIndices(frame.vertices.size() / 4);
  glActiveTexture(GL_TEXTURE0);

  for (const DrawPass& pass : frame.passes) {
    glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
    if (pass.clear) {
      // glClear ignores the viewport but obeys the scissor; without it, clearing one pass would
      // wipe the passes drawn before it.
      glEnable(GL_SCISSOR_TEST);
      glScissor(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
      glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }
    glUniformMatrix4fv(_viewProjectionLocation, 1, GL_FALSE, &pass.viewProjection[0][0]);
    for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
      const DrawBatch& batch = frame.batches[b];
      auto texture = _textures.find(batch.texture);
      // A batch whose texture is gone is skipped, and the rest of the frame still draws.
      if (texture == _textures.end()) continue;
      glBindTexture(GL_TEXTURE_2D, texture->second.handle);
      ApplyBlend(batch.blend);
      // The last argument is a byte offset into the index buffer: quad 10 starts at 10 * 6 * 4 =
      // 240.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 * sizeof(GLuint)));
    }
  }
  glBindVertexArray(0);
  if (_samples) {
    // Resolved in a plain target of the same format first: a multisampled framebuffer may only be
    // blitted into one of its own format, which the window's need not be.
    const glm::ivec2 size = frame.framebufferSize;
    // Blits are clipped by the scissor too, so it must be off here.
    glDisable(GL_SCISSOR_TEST);
    // The first round averages the samples into the plain target, the second copies that to the
    // window. Source and destination rectangles match, as a multisampled blit demands.
    for (int i = 0; i < 2; ++i) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, _target[i]);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, i == 0 ? _target[1] : 0);
      glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GlesDevice::Finish() { glFinish(); }

// Meant to be called once a frame. It waits for the fence of the previous call, not the one just
// set, so the processor gets about one frame ahead of the GPU. The first call has nothing to wait
// for.
void GlesDevice::LimitFramesAhead() {
  const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (auto* previous = static_cast<GLsync>(_lastFrameFence)) {
    constexpr GLuint64 kOneSecond = 1'000'000'000;  // a lost device must not hang the game
    // The flush bit sends the pending commands off first; a fence that had not reached the GPU
    // could not signal, and the wait would run to its limit.
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
    glDeleteSync(previous);
  }
  _lastFrameFence = fence;
}

// Reads the framebuffer Draw leaves bound, the window's, so call it after Draw and before the
// buffers are swapped: a swap may leave their content undefined. Before the first frame it returns
// an empty image.
Image GlesDevice::ReadPixels() {
  if (_lastFrameSize.x <= 0 || _lastFrameSize.y <= 0) return {};
  Image image(_lastFrameSize.x, _lastFrameSize.y);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, image.Width(), image.Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
  // GL delivers the bottom row first.
  image.FlipVertically();
  return image;
}

}  // namespace engine
