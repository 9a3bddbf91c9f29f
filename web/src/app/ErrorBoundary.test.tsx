import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ErrorBoundary } from './ErrorBoundary';

function Broken(): never {
  throw new Error('thiếu câu hỏi ở bước 2');
}

test('a render failure shows the fixed view with the message; reload starts over', async () => {
  const consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const reload = vi.fn();
  render(
    <ErrorBoundary reload={reload}>
      <Broken />
    </ErrorBoundary>,
  );
  expect(screen.getByRole('heading', { name: '😥 Có lỗi khi hiển thị bài học' })).toBeTruthy();
  expect(screen.getByText('thiếu câu hỏi ở bước 2')).toBeTruthy();
  expect(
    screen.getByText(
      'Nội dung bài học có thể bị thiếu hoặc sai định dạng (thường do LLM sinh thiếu câu hỏi thật cho 1 bước).',
    ),
  ).toBeTruthy();
  expect(consoleError).toHaveBeenCalledWith(
    'ErrorBoundary bắt được lỗi render:',
    expect.any(Error),
    expect.any(String),
  );
  await userEvent.click(screen.getByRole('button', { name: 'Tải lại app' }));
  expect(reload).toHaveBeenCalledTimes(1);
  consoleError.mockRestore();
});
