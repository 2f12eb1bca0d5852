// A file deflated on every core, as a libzip source of data already compressed: the file is cut
// into blocks deflated side by side, each with the end of the block before it as its dictionary
// and ended by a flush to a byte boundary, so that the blocks one after another make one deflate
// stream (as pigz makes it). libzip copies such data into the archive as it is and takes its size
// and CRC from the source afterwards. Readers inflate it like any deflated entry.
#pragma once

#include <QString>

#include <zip.h>

#include <functional>

namespace Zip {

// A source for zip_file_add (the entry must be set to ZIP_CM_DEFLATE): the file `soubor` deflated
// at `uroven`. `prubeh` is told the share of the file done, `zruseno` is asked between blocks and
// stops the writing (ZIP_ER_CANCELLED); both on the thread that writes the archive. nullptr with
// the archive's error set when the file cannot be opened.
zip_source_t* ZdrojDeflateParalelne(zip_t* za, const QString& soubor, int uroven,
                                    std::function<void(double)> prubeh, std::function<bool()> zruseno);

} // namespace Zip
