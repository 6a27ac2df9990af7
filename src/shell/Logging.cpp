/*
 * Defines the shell's log category; debug lines are off by default.
 */
#include "shell/Logging.h"

Q_LOGGING_CATEGORY(shellLog, "nimbrel.shell", QtInfoMsg)
