#pragma once
// Large byte buffers kept for reuse on the thread that freed them. A packet or a pull reply of
// many megabytes written into fresh memory costs more in page clearing than in writing: the
// allocator maps each block larger than any freed before anew, so a report opened again would
// never find its memory. A buffer given back is kept (two at most, 64 MB in all) and taken by the
// next writer that asks for room enough.
#include <QByteArray>

namespace wire {

// An empty array with room for at least `capacity` bytes: a kept buffer where one is large
// enough, else a new one.
QByteArray takeBuffer(qsizetype capacity);
// Keeps the array's memory when it is large and held by no one else; leaves `b` empty.
void keepBuffer(QByteArray&& b);
// The bytes kept on this thread (for tests).
qsizetype keptBufferBytes();

} // namespace wire
