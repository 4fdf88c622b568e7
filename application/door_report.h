// What qorvapp tells the web door that started it, on the descriptor the door names in the
// environment (QORV_DOOR_FD): "record NAME BYTES" once the record file is closed with every line
// written out, "failed MESSAGE" after a failure report. A failure report never writes the first,
// so the door keeps a record only when the form was finished. Without the door none of this
// happens and qorvapp runs as ever.
#pragma once

#include <optional>
#include <string>

namespace application {

inline constexpr const char* kDoorVariable = "QORV_DOOR_FD";

// The door's descriptor, taken out of the environment (so nothing qorvapp starts sees it) and
// closed on exec; nothing when qorvapp was not started by the door.
std::optional<int> TakeDoorDescriptor();

void ReportRecordClosed(int door, const std::string& fullPath);
void ReportFailure(int door, const std::string& message);

}  // namespace application
