/*
 * Compiles a vertex and a fragment shader behind a shared version header, links them and keeps the
 * program's id only if both steps succeed. A failure is logged and leaves the id at 0, with the GL
 * objects made so far deleted. Each object owns its program: a move hands it over and the
 * destructor frees it.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/gl_shader_sources.h"

namespace engine {

namespace {

GLuint compile(const char* program, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {gl_shaders::kVersionHeader, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so data() is a terminated string even when the driver reports
        // no log.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error(std::string("Shader \"") + program + "\" (" +
                   (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vs, const char* fs) {
    GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL puts off deleting an attached shader until its program goes, so neither exit below has
    // shaders to clean up.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::error(std::string("Shader \"") + name + "\" does not link: " + log.data());
        glDeleteProgram(p);
        return;
    }
    id_ = p;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

}  // namespace engine
