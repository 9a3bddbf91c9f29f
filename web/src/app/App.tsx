export function App() {
  return (
    <main className="flex min-h-screen items-center justify-center">
      <h1 className="text-4xl">Quillamo</h1>
    </main>
  );
}
