#pragma once

struct EventData;
class Grid;
class Prompter;

// Putting wrong entries right, each on the current row of its table and, but for the DNF box,
// after a confirmation. A command on a row that holds no participant does nothing.

// "Reset to Entry level": a Started row (and the rest of its group) back to the Entered table.
void ResettoEntrylevel1Click(EventData &event, int row, Prompter &prompter);
// "Reset to Started Status": a Started row (and its group) back to running.
void ResettoStartedlevel1Click(EventData &event, int row, Prompter &prompter);
// "Reset to Started Level": a Finished row (and its group) back to the Started table.
void ResetFinClick(EventData &event, int row, Prompter &prompter);
// "Recalculate Time" / "Recalculate Time taken" on the Started or the Finished table.
void RecalculateTimetaken1Click(Grid &table, int row, Prompter &prompter);
// The DNF box of a Started row ticked or unticked.
void DnfCheckBoxChange(EventData &event, int row, bool checked, Prompter &prompter);
// "Reset SST status" on an Entered row.
void ResetSSIstatus1Click(EventData &event, int row, Prompter &prompter);
// "Delete Entrant" and "Delete Entered Entry".
void DeleteEntrant1Click(EventData &event, int row, Prompter &prompter);
// "Delete Finisher Entry".
void DeleteFinisherEntry1Click(EventData &event, int row, Prompter &prompter);
// "Paste Calculated O-Time" / "Paste Time from Clipboard": the clipboard's first value into a
// cell.
void PasteTimefromClipboard1Click(Grid &table, int column, int row, Prompter &prompter);
