/*
 * Collects the help directories in a local list, the installed one first, and moves the finished
 * list into the kit in one call.
 */
#include "screens/common/help_location.h"

#include <string>
#include <vector>

#include "ui/help_service.h"
#include "system/executable_location.h"

void FindHelpBesideTheProgram() {
  std::vector<std::string> directories = {sys::InstalledDataDirectory(sys::ExecutableDirectory())};
#ifdef TULVEX_SOURCE_DATA_DIR
  directories.push_back(TULVEX_SOURCE_DATA_DIR);
#endif
  ui::SetHelpDirectories(std::move(directories));
}
