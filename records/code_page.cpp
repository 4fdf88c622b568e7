#include "records/code_page.h"

#include <iconv.h>

namespace records {

std::string Utf8FromCodePage437(std::string_view bytes) {
  iconv_t converter = iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
  std::string out(bytes.size() * 3, '\0');  // no character of the code page takes more
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace records
