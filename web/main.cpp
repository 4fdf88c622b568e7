// qorvweb: the application form in a browser. It serves a page holding an 80×25 terminal and
// gives each visitor the real qorvapp on a pseudo-terminal in a folder of their own; finished
// records are moved into the records folder. Beside the form the page offers the viewer: the
// real fliview, in a folder holding the kit's animations.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <boost/asio/io_context.hpp>

#include "web/http_route.h"
#include "web/options.h"
#include "web/program.h"
#include "web/server.h"

namespace {

namespace fs = std::filesystem;

// A closed standard descriptor would be reused by a socket or a terminal and then written to.
void OpenStandardDescriptors() {
  // open returns the lowest free descriptor, so going upwards puts /dev/null into the very gap
  // just found. With 1 closed, 0 is passed over and the open yields 1.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) {
      open("/dev/null", O_RDWR);
    }
  }
}

std::string SelfPath() {
  std::error_code error;
  // The error code form doesn't throw; if the link can't be read the result is an empty string.
  return fs::read_symlink("/proc/self/exe", error).string();
}

// Reads every file of the page table into memory, keyed by file name. The first one that can't be
// opened ends the load with its path in the error, so the server doesn't start with part of a
// page.
bool LoadPage(const std::string& folder, web::ServerContext& context, std::string& error) {
  for (const web::PageFile& file : web::kPageFiles) {
    const fs::path path = fs::path(folder) / file.fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot read the page's file " + path.string();
      return false;
    }
    context.pageFiles[std::string(file.fileName)].assign(std::istreambuf_iterator<char>(in),
                                                         std::istreambuf_iterator<char>());
  }
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "qorvweb: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything else that opens a descriptor, or that could already have landed on 0, 1
  // or 2.
  OpenStandardDescriptors();
  // Writing to a connection the other side has closed then fails with an error instead of ending
  // the whole server.
  signal(SIGPIPE, SIG_IGN);
  // Set before any folder is made, so what this process creates is closed to group and others;
  // child processes inherit it.
  umask(077);
  const web::ParsedOptions parsed = web::ParseOptions({argv + 1, argv + argc});
  // No options means the run ends here, with the message on stdout for status 0 and on stderr
  // otherwise.
  if (!parsed.options) {
    std::FILE* out = parsed.status == 0 ? stdout : stderr;
    // Output is buffered, so a full disk may show only at the flush; both are checked, and a
    // failure turns the status into 1.
    if (std::fputs(parsed.message.c_str(), out) < 0 || std::fflush(out) != 0) {
      std::fprintf(stderr, "qorvweb: cannot write the output: %s\n", std::strerror(errno));
      return 1;
    }
    return parsed.status;
  }
  web::ServerContext context;
  context.options = *parsed.options;
  const web::Options options = context.options;
  const std::string self = SelfPath();
  context.appPath = web::FindProgram(options.appPath, self, "qorvapp");
  if (context.appPath.empty()) {
    return Fail("cannot find qorvapp" + (options.appPath.empty() ? std::string() : " at " + options.appPath) +
                "; give its path with --app");
  }
  context.viewerPath = web::FindProgram(options.viewerPath, self, "fliview");
  if (context.viewerPath.empty()) {
    return Fail("cannot find fliview" +
                (options.viewerPath.empty() ? std::string() : " at " + options.viewerPath) +
                "; give its path with --viewer");
  }
  std::string error;
  // By default the page lies beside the program's folder: /usr/local/bin/qorvweb gives
  // /usr/local/share/qorvweb.
  const std::string page = options.pageFolder.empty()
                               ? (fs::path(self).parent_path().parent_path() / "share/qorvweb").string()
                               : options.pageFolder;
  // The loads stop at the first failure, so the error is that of the step that failed.
  if (!web::LoadKitScreens(options.kitFolder, context.screens, error) ||
      !web::LoadKitAnimations(options.kitFolder, context.animations, error) ||
      !LoadPage(page, context, error)) {
    return Fail(error);
  }
  web::RecordStore records(options.recordsFolder);
  if (!records.ok()) {
    return Fail(records.problem());
  }
  // The context keeps only a pointer. The store is declared before the server, so it is destroyed
  // after it.
  context.records = &records;
  context.workFolder =
      options.workFolder.empty()
          ? (fs::absolute(options.recordsFolder).lexically_normal().parent_path() / "sessions").string()
          : options.workFolder;
  std::error_code made;
  fs::create_directories(context.workFolder, made);
  // The folder itself is the test, not the error code, so one that existed before is accepted like
  // a new one.
  if (!fs::is_directory(context.workFolder)) {
    return Fail("cannot use the work folder " + context.workFolder);
  }
  for (const std::string& leftover : web::LeftoverSessionFolders(context.workFolder)) {
    std::fprintf(stderr, "qorvweb: leftover session folder from an earlier run: %s\n", leftover.c_str());
  }

  boost::asio::io_context io;
  web::Server server(io, std::move(context));
  if (!server.Listen(error)) {
    return Fail(error);
  }
  // The context was moved into the server, so from here on its values are read back from there.
  const web::ServerContext& serving = server.context();
  const std::string& address = serving.options.listenAddress;
  // An IPv6 address contains colons and needs brackets in a URL: ::1 is printed as [::1]. The
  // temporary string lives until fprintf returns.
  std::fprintf(stderr, "qorvweb: listening on http://%s:%u/ with %s and %s, records in %s, sessions in %s\n",
               address.find(':') == std::string::npos ? address.c_str() : ("[" + address + "]").c_str(),
               static_cast<unsigned>(server.port()), serving.appPath.c_str(), serving.viewerPath.c_str(),
               serving.options.recordsFolder.c_str(), serving.workFolder.c_str());
  // Blocks here, handling all the server's events, until the context is stopped or has no work
  // left.
  io.run();
  std::fprintf(stderr, "qorvweb: stopped\n");
  return 0;
}
