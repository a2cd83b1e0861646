// pzStore: the one store of every file the game keeps (config.ini, game.ini and the rest), with one way to
// read them, one way to save them and one writer for all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TLumoIni;

// Reading: the size limit, and anything at a path that is not a regular file (a directory, a FIFO, a device,
// a link loop) or cannot be read is refused and told on stderr in one line; a refused file is never written
// or removed for the rest of the run. Saving: the safe save under the directory lock (a new file swapped in
// whole, links followed and kept, a read-only file left alone). Writing: once the writer is started, every
// save is done beside the frame loop, in the order asked, so that no frame waits for the disk; a save made
// out of date by a later one of the same file is skipped; a normal end writes everything that is pending.
class pzStore {
 public:
  pzStore() = delete;

  // Whether text may replace what the file holds under a key now (stored: empty when absent).
  using Replaces = bool (*)(const std::string& stored, const std::string& text);
  // Fills in what every save of a file must hold besides the changes (the settings' keys it lacks).
  using Defaults = void (*)(const std::shared_ptr<TLumoIni>& document);

  // Reads the file at start-up into a new document bound to its path; nothing at the path gives an empty
  // document. Forgets what was asked of the file before. Every later save of it fills in defaults.
  static std::shared_ptr<TLumoIni> Read(const std::string& path, Defaults defaults = nullptr);
  // Whether the file was refused when it was last read.
  static bool Refused(const std::string& path);
  // The file as it is on the disk now (another copy of the game may have changed it), read the same way;
  // an empty document when it was refused at start-up.
  static std::shared_ptr<TLumoIni> ReadNow(const std::string& path);

  // The saves. Each returns true when it reached the disk, or, with the writer, when the writer has it; false
  // for a refused file, which is left as it is.
  // Writes text as the file where nothing is at the path yet (a first start).
  static bool Create(const std::string& path, const std::string& text);
  // Puts one value into the file as it is when saved, changing no other key: what a hand edit or another copy
  // of the game wrote meanwhile stays. With replaces, the file's value stays when it says no. A value that
  // could not be saved goes into the file with its next save.
  static bool Put(const std::string& path, const std::string& section, const std::string& key,
                  const std::string& text, Replaces replaces = nullptr);
  // Makes text the whole file.
  static bool Replace(const std::string& path, const std::string& text);
  // Removes the file if, when it is removed, it holds value under section and key: the mark of what this copy
  // of the game wrote there.
  static bool Remove(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value);

  // Starts the writer. Until then (and in tests that do not start it) every save is done at once, where it is
  // asked for. False when no thread could be started: saves are then done at once.
  static bool StartWriter();
  // Waits until everything asked for so far is done.
  static void Flush();
  // Does everything asked for, then stops the writer; the program's normal end calls it.
  static void StopWriter();
};
