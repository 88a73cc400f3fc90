#pragma once
// A file's whole content, for tests; empty when it cannot be read.

#include <fstream>
#include <sstream>
#include <string>

namespace nelin::testing_support {

inline std::string ReadFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace nelin::testing_support
