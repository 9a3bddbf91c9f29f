// Pictures for the reward tests: a one-colour PNG to upload, and reading the
// size and the pixels of a saved PNG (ImageMagick).
import { execFileSync } from 'node:child_process';

/** Writes a `size` x `size` PNG of one colour ("#rrggbb"). */
export function solidPng(file, colour, size = 64) {
  execFileSync('convert', ['-size', `${size}x${size}`, `xc:${colour}`, `PNG24:${file}`]);
}

/** [width, height] of a picture file. */
export function pictureSize(file) {
  return execFileSync('identify', ['-format', '%w %h', file], { encoding: 'utf8' })
    .split(' ')
    .map(Number);
}

/** The red, green and blue of one pixel of a picture file. */
export function pixel(file, x, y) {
  const text = execFileSync('convert', [file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], {
    encoding: 'utf8',
  });
  return /\((\d+),(\d+),(\d+)/.exec(text).slice(1, 4).map(Number);
}

const hex = (colour) => [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));

/** True when the pixel is within `tolerance` of "#rrggbb" on every channel. */
export const near = (rgb, colour, tolerance = 24) =>
  hex(colour).every((c, i) => Math.abs(c - rgb[i]) <= tolerance);

/**
 * Spots of a saved certificate (1200 x 920, the drawing at twice its size)
 * and the colour each must have: the white corner outside the curved frame,
 * the sun frame, the violet frame and the middle of the large circle.
 */
export function certificateSpots(avatarColour) {
  return [
    ['corner', [3, 3], '#ffffff'],
    ['sun frame', [24, 460], '#ef9f27'],
    ['violet frame', [48, 460], '#7f77dd'],
    ['profile picture', [600, 304], avatarColour],
  ];
}

/** The options of the certificate's save dialog for grade 1, as the page sends them. */
export const CERTIFICATE_SAVE_OPTIONS = {
  options: { defaultPath: 'giay-khen-lop-1.png', filters: [{ name: 'PNG', extensions: ['png'] }] },
};
