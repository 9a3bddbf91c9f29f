// Packs whose long entries are runs of zero bytes, left as holes in a sparse
// file: a pack of gigabytes costs the disk a few kilobytes and the test no
// time to write, while the program reads and hashes every byte of it as it
// would a real one.
import { createHash } from 'node:crypto';
import { closeSync, ftruncateSync, openSync, writeSync } from 'node:fs';

const MiB = 1024 * 1024;
export const GiB = 1024 * MiB;

// Hashing gibibytes takes seconds, so that digest is written down
// (`head -c 16G /dev/zero | sha256sum`); others are worked out.
const knownZeroDigests = new Map([
  [16 * GiB, '07d217ebccc55480b7afa191674ec5da87f2d14efbc04dbc7e40efe345f16776'],
]);

/** The SHA-256 of `bytes` zero bytes, as the pack's manifest writes it. */
function zeroDigest(bytes) {
  const known = knownZeroDigests.get(bytes);
  if (known) return known;
  const hash = createHash('sha256');
  const piece = Buffer.alloc(MiB);
  for (let left = bytes; left > 0; left -= piece.length) {
    hash.update(left >= piece.length ? piece : piece.subarray(0, left));
  }
  const digest = hash.digest('hex');
  knownZeroDigests.set(bytes, digest);
  return digest;
}

/**
 * Writes the pack `file` of `grade` holding `entries`: entry name → its bytes
 * (a Buffer or a string), or a byte count for that many zero bytes.
 */
export function writeZeroPack(file, grade, entries) {
  const manifest = { version: 1, grade, entries: {} };
  const written = [];
  let offset = 0;
  for (const [name, content] of Object.entries(entries)) {
    const zeros = typeof content === 'number';
    const bytes = zeros ? null : Buffer.from(content);
    const len = zeros ? content : bytes.length;
    const sha256 = zeros ? zeroDigest(len) : createHash('sha256').update(bytes).digest('hex');
    manifest.entries[name] = { offset, len, sha256 };
    if (bytes) written.push({ offset, bytes });
    offset += len;
  }
  const block = Buffer.from(JSON.stringify(manifest));
  const header = Buffer.alloc(12);
  header.write('ZEBPACK1', 0, 'latin1');
  header.writeUInt32LE(block.length, 8);
  const dataStart = header.length + block.length;
  const fd = openSync(file, 'w');
  try {
    writeSync(fd, Buffer.concat([header, block]), 0, dataStart, 0);
    for (const { offset: at, bytes } of written)
      writeSync(fd, bytes, 0, bytes.length, dataStart + at);
    ftruncateSync(fd, dataStart + offset);
  } finally {
    closeSync(fd);
  }
}
