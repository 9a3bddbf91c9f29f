import { useRef, useState } from 'react';
import { checkAndUpdateCommonPack } from '../../bridge/commands';
import { forgetHeldLessons } from '../../content/heldLessonsCache';
import { errorText } from '../../lib/errorText';
import { readFailure } from '../../lib/failureKind';
import { FailureText } from '../../ui/FailureText';
import { ONE_PRESS_PER_GESTURE } from '../../ui/presses/gestureGuard';
import { useMounted } from '../../ui/useMounted';
import { Card } from './Card';
import { themeDeepColor } from '../../styles/themeColors';

export interface ContentUpdateState {
  status: 'idle' | 'busy' | 'ok' | 'error';
  message: string;
}

export const UPDATED_MESSAGE = 'Đã cập nhật xong! Vào lại Cửa hàng/Câu chuyện để xem nội dung mới.';
export const LATEST_MESSAGE = 'Bạn đang dùng bản mới nhất rồi!';
const UPDATE_NOTE =
  'Kiểm tra xem có trang phục, câu chuyện hay mẹo học mới trên máy chủ không, và tải về nếu có — không ảnh hưởng tới tiến trình học hay xu đã tích luỹ của bé.';
export const NO_SERVER_NOTE =
  'Bản ứng dụng này không có máy chủ nội dung nên không có bản cập nhật nội dung nào để tải. Nội dung mới đến cùng phiên bản mới của ứng dụng.';

export function ContentUpdateStatus({ state }: { state: ContentUpdateState }) {
  switch (state.status) {
    case 'idle':
      return null;
    case 'busy':
      return <p role="status">⏳ Đang kiểm tra...</p>;
    case 'ok':
      return (
        <p role="status" style={{ color: themeDeepColor.mint }}>
          {`✅ ${state.message}`}
        </p>
      );
    case 'error':
      return (
        <p role="status" style={{ color: themeDeepColor.coral }}>
          {'❌ '}
          <FailureText text={state.message} />
        </p>
      );
  }
}

/** After a failure that asking again may mend, the button is the "Thử lại" its message asks for. */
function buttonText({ status, message }: ContentUpdateState): string {
  if (status === 'busy') return 'Đang kiểm tra...';
  return status === 'error' && readFailure(message).retry ? 'Thử lại' : 'Kiểm tra cập nhật';
}

export function ContentUpdateSection({ baseUrl }: { baseUrl: string }) {
  const [state, setState] = useState<ContentUpdateState>({ status: 'idle', message: '' });
  const running = useRef(false);
  const mounted = useMounted();

  // One run at a time; an answer arriving after the screen has gone is dropped.
  const check = async () => {
    if (running.current) return;
    running.current = true;
    setState({ status: 'busy', message: '' });
    let next: ContentUpdateState;
    try {
      const answer = await checkAndUpdateCommonPack({ baseUrl });
      if (answer === 'updated') forgetHeldLessons();
      next = { status: 'ok', message: answer === 'updated' ? UPDATED_MESSAGE : LATEST_MESSAGE };
    } catch (failure) {
      next = { status: 'error', message: errorText(failure) };
    }
    running.current = false;
    if (mounted.current) setState(next);
  };

  // Without a server there is nothing to ask, and a check could only fail.
  if (baseUrl === '') {
    return (
      <Card title="🔄 Kiểm tra cập nhật nội dung">
        <p className="text-sm opacity-80">{NO_SERVER_NOTE}</p>
      </Card>
    );
  }
  return (
    <Card title="🔄 Kiểm tra cập nhật nội dung">
      <p className="text-sm opacity-80">{UPDATE_NOTE}</p>
      {/* A quick check is over before the rest of a double-click, whose second
          check would replace what the first one did by "nothing new". */}
      <button
        type="button"
        {...ONE_PRESS_PER_GESTURE}
        disabled={state.status === 'busy'}
        onClick={() => void check()}
        className="self-start rounded-2xl px-5 font-bold text-white shadow disabled:opacity-50"
        style={{ background: themeDeepColor.violet }}
      >
        {buttonText(state)}
      </button>
      <ContentUpdateStatus state={state} />
    </Card>
  );
}
