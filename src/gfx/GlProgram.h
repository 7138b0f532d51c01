#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace gfx {

// Compiles the vertex and fragment sources (each given in parts, joined in order) and links
// them into a program. 0 with `error` set ("<label>shader: …" or "<label>program: …") when the
// context refuses them.
GLuint BuildProgram(const std::vector<const char*>& vertexParts, const std::vector<const char*>& fragmentParts,
                    const std::string& label, std::string& error);

}  // namespace gfx
