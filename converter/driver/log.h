// The diagnostic log Debug.log: opened before the prompt, written by the phases, closed at the end.
#pragma once

namespace converter {

/// Opens Debug.log on the log unit (created when missing; emptied only when the run writes to it).
void open_log();
/// Closes the log; nothing happens when the flow writer has closed it already.
void close_log();

}  // namespace converter
