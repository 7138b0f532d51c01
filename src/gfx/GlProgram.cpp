#include "gfx/GlProgram.h"

namespace gfx {
namespace {

GLuint Compile(GLenum type, const std::vector<const char*>& parts, const std::string& label, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = label + "shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const std::vector<const char*>& vertexParts, const std::vector<const char*>& fragmentParts,
                    const std::string& label, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexParts, label, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentParts, label, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = label + "program: " + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace gfx
