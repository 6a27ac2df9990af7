/*
 * Defines the category its header declares; logging rules select it by name.
 */
#include "reminders/Logging.h"

Q_LOGGING_CATEGORY(remindersLog, "nimbrel.reminders")
