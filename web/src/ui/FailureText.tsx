// A failure's text as a child or parent sees it: a network failure reads as
// one Vietnamese sentence, with the transport's own text small and grey below.
export const NETWORK_FAILURE_TEXT =
  'Không kết nối được máy chủ nội dung. Kiểm tra mạng rồi bấm "Thử lại".';

/** The host's transport failures all carry this phrase. */
export const isNetworkFailure = (text: string): boolean =>
  text.includes('error sending request for url');

export function FailureText({ text }: { text: string }) {
  if (!isNetworkFailure(text)) return <>{text}</>;
  return (
    <>
      <span>{NETWORK_FAILURE_TEXT}</span>
      <span className="block text-sm break-words text-gray-500">{text}</span>
    </>
  );
}
