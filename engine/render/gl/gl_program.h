#pragma once
#include <string>

#include "engine/render/gl/gl_api.h"

namespace engine {

// A linked shader program. Compile and link errors are logged with the program's name and
// leave it invalid.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;

    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace engine
