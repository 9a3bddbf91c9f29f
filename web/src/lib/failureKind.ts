// What went wrong, read from the text a content failure carries: the host
// passes on the words of its HTTP client, file system and pack reader, so the
// page tells the kinds apart by those words and says each in one Vietnamese
// sentence, with what to do next.

export type FailureKind =
  | 'offline'
  | 'timeout'
  | 'dropped'
  | 'insecure'
  | 'serverTrouble'
  | 'notOnServer'
  | 'badAddress'
  | 'badCatalog'
  | 'noCommonPack'
  | 'damagedDownload'
  | 'diskFull'
  | 'diskDenied'
  | 'damagedPack'
  | 'unknown';

export interface FailureReading {
  kind: FailureKind;
  /** What happened and what to do, for a child or a parent. */
  sentence: string;
  /** Pressing "Thử lại" may well succeed. */
  retry: boolean;
}

const READINGS: Record<FailureKind, Omit<FailureReading, 'kind'>> = {
  offline: {
    sentence: 'Không kết nối được máy chủ nội dung. Kiểm tra mạng rồi bấm "Thử lại".',
    retry: true,
  },
  timeout: {
    sentence:
      'Máy chủ nội dung trả lời quá lâu nên đã hết thời gian chờ. Kiểm tra mạng rồi bấm "Thử lại".',
    retry: true,
  },
  dropped: {
    sentence: 'Kết nối tới máy chủ nội dung bị ngắt giữa chừng. Bấm "Thử lại" để tải tiếp.',
    retry: true,
  },
  insecure: {
    sentence:
      'Không tạo được kết nối an toàn tới máy chủ nội dung. Kiểm tra ngày giờ của máy và mạng rồi bấm "Thử lại".',
    retry: true,
  },
  serverTrouble: {
    sentence: 'Máy chủ nội dung đang gặp sự cố. Đợi một lát rồi bấm "Thử lại".',
    retry: true,
  },
  notOnServer: {
    sentence: 'Máy chủ nội dung không có hoặc không cho tải tệp cần thiết. Hãy liên hệ hỗ trợ.',
    retry: false,
  },
  badAddress: {
    sentence: 'Địa chỉ máy chủ nội dung không dùng được. Hãy liên hệ hỗ trợ.',
    retry: false,
  },
  badCatalog: {
    sentence:
      'Danh mục gói nội dung trên máy chủ bị lỗi nên không đọc được. Hãy thử lại sau hoặc liên hệ hỗ trợ.',
    retry: false,
  },
  noCommonPack: {
    sentence: 'Máy chủ chưa có gói nội dung chung để cập nhật. Hãy thử lại sau.',
    retry: false,
  },
  damagedDownload: {
    sentence: 'Gói tải về bị hỏng nên đã bị xoá. Bấm "Thử lại" để tải lại từ đầu.',
    retry: true,
  },
  diskFull: {
    sentence:
      'Máy đã hết chỗ trống để lưu gói nội dung. Hãy xoá bớt tệp không cần rồi bấm "Thử lại".',
    retry: true,
  },
  diskDenied: {
    sentence:
      'Ứng dụng không ghi được vào thư mục dữ liệu trên máy. Hãy kiểm tra quyền ghi của thư mục rồi bấm "Thử lại".',
    retry: true,
  },
  damagedPack: {
    sentence: 'Gói nội dung trên máy bị hỏng hoặc bị thiếu. Hãy tải lại gói nội dung.',
    retry: false,
  },
  unknown: {
    sentence: 'Có lỗi khi tải nội dung. Bấm "Thử lại"; nếu vẫn lỗi, hãy liên hệ hỗ trợ.',
    retry: true,
  },
};

/** An HTTP error status named by the client: "HTTP status client error (404 Not Found) …". */
const HTTP_STATUS = /HTTP status (?:client|server) error \((\d{3})/;

/** A busy or failing server: asking again later may work. */
const serverAnswersLater = (status: number) => status >= 500 || status === 408 || status === 429;

// First match wins: the local disk before the transfer, a time-out before the
// cut connection it also ends.
const PATTERNS: readonly [FailureKind, RegExp][] = [
  ['diskFull', /No space left on device|Disk quota exceeded|File too large \(os error 27\)/],
  [
    'diskDenied',
    /Permission denied \(os error 13\)|Read-only file system|Operation not permitted \(os error 1\)/,
  ],
  ['damagedDownload', /sha256 không khớp sau khi tải|byte ghi trong danh mục/],
  [
    'damagedPack',
    /ZEBPACK1|manifest_block_len|failed to fill whole buffer|sha256 không khớp cho|No such file or directory \(os error 2\)/,
  ],
  ['timeout', /timed out|Timeout was reached/i],
  [
    'dropped',
    /error reading a body from connection|transfer closed|Connection reset|Empty reply from server|Recv failure|Send failure|: no response$/,
  ],
  ['insecure', /SSL|TLS|certificate/],
  ['serverTrouble', /error following redirect/],
  ['offline', /error sending request for url/],
  ['badAddress', /refused url|builder error/],
  ['badCatalog', /error decoding response body|lớn hơn giới hạn|Tên gói không hợp lệ/],
  ['noCommonPack', /Không tìm thấy gói nội dung phụ trợ/],
];

function kindOf(text: string): FailureKind {
  // The address a message quotes could hold any of the words below.
  const words = text.replace(/url \([^)]*\)/g, 'url');
  const status = HTTP_STATUS.exec(words)?.[1];
  if (status !== undefined)
    return serverAnswersLater(Number(status)) ? 'serverTrouble' : 'notOnServer';
  return PATTERNS.find(([, pattern]) => pattern.test(words))?.[0] ?? 'unknown';
}

export function readFailure(text: string): FailureReading {
  const kind = kindOf(text);
  return { kind, ...READINGS[kind] };
}
