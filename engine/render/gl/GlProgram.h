#pragma once

#include <string>

#include <epoxy/gl.h>

namespace Velmor {

// A linked GLSL program. Needs a current OpenGL 3.3 core context for its whole
// life. Throws std::runtime_error with the driver's log when a stage fails.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }

private:
    GLuint _id = 0;
};

}  // namespace Velmor
