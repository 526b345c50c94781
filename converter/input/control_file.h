// The converter control file's group readers and name derivation, called by read_control_head/_tail.
#pragma once

namespace converter {

/// Reads the nws TALV file records into fil and typ, with their console echoes.
void read_talv_file_records();
/// Reads the ncf point-source file records into fil and typ (= 2), with their console echoes.
void read_point_source_file_records();
/// Reads the numseg boundary records into seg and f_bound; echoes to the console and the log.
void read_boundary_records();
/// Reads the numflows flow records into flowindex; writes one log record each.
void read_flow_records();

/// Sets boundfile and flowfile from pname: the stem before the first "." (or the whole name when
/// there is none), cut to 508 characters, followed by ".bnd" and ".flw".
void derive_output_names();

}  // namespace converter
