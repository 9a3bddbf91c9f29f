// @vitest-environment node
import { readFailure, type FailureKind } from './failureKind';

// The host's own texts: most were produced by the program against the
// content-server stand-in (drops, statuses, corrupt and oversized bodies, a
// refused port, a full and a read-only disk, damaged cached packs); the
// time-outs and TLS lines are libcurl's words for the same requests.
const HOST_TEXTS: [FailureKind, string][] = [
  [
    'offline',
    "error sending request for url (http://127.0.0.1:9/catalog.json): Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server",
  ],
  [
    'offline',
    'error sending request for url (https://nonexistent.invalid/catalog.json): Could not resolve host: nonexistent.invalid',
  ],
  [
    'timeout',
    'error sending request for url (http://127.0.0.1:41943/catalog.json): Operation timed out after 120001 milliseconds with 0 bytes received',
  ],
  [
    'timeout',
    'error reading a body from connection: Operation timed out after 600001 milliseconds with 65536 out of 358239 bytes received',
  ],
  [
    'timeout',
    'error sending request for url (https://content.quillamo.vn/g1.pack): Connection timed out after 15001 milliseconds',
  ],
  [
    'dropped',
    'error reading a body from connection: transfer closed with 357239 bytes remaining to read',
  ],
  ['dropped', 'error reading a body from connection: Recv failure: Connection reset by peer'],
  [
    'dropped',
    'error sending request for url (http://127.0.0.1:5000/catalog.json): Empty reply from server',
  ],
  [
    'insecure',
    'error sending request for url (https://content.quillamo.vn/catalog.json): SSL certificate problem: certificate has expired',
  ],
  [
    'serverTrouble',
    'HTTP status server error (500 Internal Server Error) for url (http://127.0.0.1:41943/g1.pack)',
  ],
  [
    'serverTrouble',
    'HTTP status client error (429 Too Many Requests) for url (https://content.quillamo.vn/catalog.json)',
  ],
  [
    'serverTrouble',
    'error following redirect for url (https://content.quillamo.vn/catalog.json): too many redirects',
  ],
  [
    'notOnServer',
    'HTTP status client error (404 Not Found) for url (http://127.0.0.1:44035/catalog.json)',
  ],
  [
    'notOnServer',
    'HTTP status client error (416 Range Not Satisfiable) for url (http://127.0.0.1:44035/g1.pack)',
  ],
  [
    'badAddress',
    'refused url (http://example.com/catalog.json): plain http is allowed only for loopback hosts, use https',
  ],
  ['badAddress', 'builder error for url (/catalog.json): Bad scheme'],
  ['badCatalog', 'error decoding response body'],
  [
    'badCatalog',
    'Tài liệu tải từ https://content.quillamo.vn/catalog.json lớn hơn giới hạn 16 MiB',
  ],
  ['noCommonPack', 'Không tìm thấy gói nội dung phụ trợ trên máy chủ'],
  [
    'damagedDownload',
    "sha256 không khớp sau khi tải 'g1': kỳ vọng 08bc1702..., thực tế 53777267... — file tải hỏng, gọi lại download_pack để thử lại từ đầu",
  ],
  [
    'damagedDownload',
    "Máy chủ gửi gói 'g1' dài hơn 1000 byte ghi trong danh mục — đã dừng tải và xoá phần đã tải",
  ],
  ['diskFull', 'No space left on device (os error 28)'],
  ['diskDenied', 'Read-only file system (os error 30)'],
  ['diskDenied', 'Permission denied (os error 13)'],
  ['damagedPack', 'file không đúng format ZEBPACK1 (magic không khớp)'],
  [
    'damagedPack',
    'manifest_block_len=2142 vượt quá kích thước file còn lại (1988 byte) — file có thể bị hỏng hoặc bị can thiệp',
  ],
  ['damagedPack', 'No such file or directory (os error 2)'],
  ['unknown', 'Command load_downloaded_pack not found'],
];

test.each(HOST_TEXTS)('%s: %s', (kind, text) => {
  expect(readFailure(text).kind).toBe(kind);
  // The download screen names the pack before the host's text.
  expect(readFailure(`Lỗi khi tải "g1": ${text}`).kind).toBe(kind);
});

test('words inside a quoted address do not decide the kind', () => {
  const text =
    'error sending request for url (https://ssl.example/TLS/timed out/catalog.json): Could not resolve host: ssl.example';
  expect(readFailure(text).kind).toBe('offline');
});

test('every sentence is Vietnamese and names "Thử lại" exactly when a retry helps', () => {
  for (const [kind, text] of HOST_TEXTS) {
    const { sentence, retry } = readFailure(text);
    expect(sentence, kind).toMatch(/[ăâđêôơư]/);
    expect(sentence.includes('"Thử lại"'), kind).toBe(retry);
  }
});
