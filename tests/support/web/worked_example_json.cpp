// For the browser test: one worked example as JSON, from the same tables the other tests use:
// the cues to wait for with the keys to type, the record file's name and its expected bytes.
// Usage: worked_example_json ROLE-NUMBER (0 artist, 1 musician, 2 programmer).
#include <cstdio>
#include <string>

#include "tests/support/web/form_cues.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  const auto examples = application::testing::WorkedExamples();
  const int number = argc == 2 ? std::atoi(argv[1]) : -1;
  if (number < 0 || number >= static_cast<int>(examples.size())) {
    std::fprintf(stderr, "usage: worked_example_json 0|1|2\n");
    return 2;
  }
  const auto& example = examples[static_cast<std::size_t>(number)];
  std::string json = "{\"recordFile\": " + Quoted(application::TextsOf(example.role).recordFile) +
                     ", \"record\": " + Quoted(application::testing::RecordBytes(example.lines)) +
                     ", \"cues\": [";
  const auto cues = web::testing::FormCues(example);
  for (std::size_t i = 0; i < cues.size(); ++i) {
    json += std::string(i == 0 ? "" : ", ") + "{\"kind\": \"" + web::testing::NameOf(cues[i].kind) +
            "\", \"row\": " + std::to_string(cues[i].row) + ", \"text\": " + Quoted(cues[i].text) +
            ", \"keys\": " + Quoted(cues[i].keys) + "}";
  }
  std::puts((json + "]}").c_str());
  return 0;
}
