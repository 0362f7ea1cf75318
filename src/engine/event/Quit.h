#pragma once

struct EventData;
class Prompter;

// The one way out of the program: warns while the SI-format results are unsaved, asks for
// confirmation, stops the race clock and writes the organiser and setter lists back to the
// configuration file. Returns true when the program may end.
bool ExitBtnClick(EventData &event, Prompter &prompter);
