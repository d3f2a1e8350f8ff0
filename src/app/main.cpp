/*
 * Hands the command line to runParvane() and exits with the status it returns.
 */
#include "app/startup.h"

int main(int argc, char *argv[]) { return runParvane(argc, argv); }
