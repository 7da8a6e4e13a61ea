/*
 * Both folders come from environment variables; an unset one gives empty text.
 */
#include "tests/support/TempDir.h"

namespace testsupport {

QString sourceDir() { return qEnvironmentVariable("QB_SOURCE_DIR"); }
QString resourceDir() { return qEnvironmentVariable("QB_RESOURCE_DIR"); }

}  // namespace testsupport
