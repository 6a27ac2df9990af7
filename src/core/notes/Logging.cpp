/*
 * Defines the category declared in the header, once for all users.
 */
#include "notes/Logging.h"

Q_LOGGING_CATEGORY(notesLog, "nimbrel.notes")
