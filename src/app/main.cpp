/*
 * Parses the command line and runs the game, whose result becomes the exit status; a bad command
 * line ends with status 2 and help with 0, both before the application object exists.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "game/startup/AppDelegate.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<tf::app::Options> options = tf::app::Options::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "tilefall: %s\n%s", error.c_str(), tf::app::Options::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(tf::app::Options::usage().c_str(), stdout);
        return 0;
    }
    AppDelegate application;
    return tf::app::Program(*options).run(application);
}
