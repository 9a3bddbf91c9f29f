// The waiting view's text and layout, shared by its React view and the page
// file, which carries it so that the window's first frame already shows it.
export const startupWaitingText = 'Đang chuẩn bị nội dung bài học...';
export const startupWaitingClass = 'flex min-h-screen-area items-center justify-center text-xl';

/** The waiting view as HTML, for the page file. */
export const startupWaitingHtml = `<div class="${startupWaitingClass}">${startupWaitingText}</div>`;
