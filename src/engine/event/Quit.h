#pragma once

struct EventData;
class Prompter;

// The one way out of the program: warns while the SI-format results are unsaved, asks for
// confirmation and writes the organiser and setter lists back to the configuration file; only
// once that has succeeded is the race clock stopped. Returns true when the program may end.
bool ExitBtnClick(EventData &event, Prompter &prompter);
