import { Component, type ErrorInfo, type ReactNode } from 'react';

interface ErrorBoundaryProps {
  children: ReactNode;
  /** How the page starts over; the real page reloads. */
  reload?: () => void;
}

interface ErrorBoundaryState {
  error: unknown;
  failed: boolean;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('ErrorBoundary bắt được lỗi render:', error, info.componentStack);
  }

  private readonly restart = () => {
    this.setState({ error: null, failed: false });
    (this.props.reload ?? (() => window.location.reload()))();
  };

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div className="flex min-h-svh flex-col items-center justify-center gap-4 p-8 text-center bg-paper-muted">
        <h1 className="text-2xl font-bold text-coral">😥 Có lỗi khi hiển thị bài học</h1>
        <p className="max-w-md text-sm opacity-70">
          Nội dung bài học có thể bị thiếu hoặc sai định dạng (thường do LLM sinh thiếu câu hỏi thật
          cho 1 bước).
        </p>
        <pre className="max-w-lg overflow-auto rounded-xl bg-white p-3 text-left text-xs opacity-60">
          {messageOf(this.state.error)}
        </pre>
        <button
          type="button"
          onClick={this.restart}
          className="rounded-xl px-6 font-semibold text-white shadow bg-mint-deep"
        >
          Tải lại app
        </button>
      </div>
    );
  }
}
