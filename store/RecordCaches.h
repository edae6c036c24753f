// The record caches as a whole.
#pragma once

// Empties every record cache, deleting its records, in the order of the program's exit: Tav, DID,
// external number length, internal number, location restriction, location, mailbox, external
// dialler, general settings, web contact, web contact variable DID.
void RemoveAllCachedRecords();
