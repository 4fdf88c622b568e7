/*
 * Maps a role to its fixed record file, confirmation line and tag, returned by reference to
 * function-local statics built on the first call.
 */
#include "application/role.h"

namespace application {

const RoleTexts& TextsOf(Role role) {
  static const RoleTexts kArtist{"qorv.art", "do art for QOrV eh?", "ART"};
  static const RoleTexts kMusician{"qorv.mus", "compose for QOrV eh?", "MUS"};
  static const RoleTexts kProgrammer{"qorv.pgm", "program for QOrV eh?", "PGM"};
  switch (role) {
    case Role::artist: return kArtist;
    case Role::musician: return kMusician;
    case Role::programmer: break;
  }
  return kProgrammer;
}

}  // namespace application
