/*
 * Defines the logging category whose name filter rules use to select these messages.
 */
#include "storage/Logging.h"

Q_LOGGING_CATEGORY(storageLog, "nimbrel.storage")
