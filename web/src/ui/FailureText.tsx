// A content failure as a child or parent sees it: one Vietnamese sentence on
// what happened and what to do, with the host's own text small and grey below.
import { readFailure } from '../lib/failureKind';

export function FailureText({ text }: { text: string }) {
  return (
    <>
      <span>{readFailure(text).sentence}</span>
      <span className="block text-sm break-words text-gray-600">{text}</span>
    </>
  );
}
