/*
 * Compiles a vertex and a fragment shader, links them into a program and owns that program until
 * destruction. Any failure is thrown with the driver's log, after the GL objects made so far have
 * been deleted.
 */
#include "engine/render/gl/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace Velmor {
namespace {

// The info log of a shader or program, read with the matching pair of queries.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
    // The reported length counts the terminating zero. At least one zeroed char is kept, so an
    // empty log still reads as an empty string.
    GLint length = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    getLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw std::runtime_error(name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource,
                     const std::string& name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = 0;
    // A constructor that throws does not run its destructor, so the vertex shader must be released
    // here.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Deleting an attached shader only marks it; GL frees it once the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    // The log must be read before the program is deleted, and the destructor will not run after
    // the throw.
    if (ok != GL_TRUE) {
        std::string log = InfoLog(_id, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(_id);
        _id = 0;
        throw std::runtime_error(name + " program does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (_id)
        glDeleteProgram(_id);
}

}  // namespace Velmor
