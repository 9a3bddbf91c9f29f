#pragma once

// The figure printers of build/src/workspace/workspace_bench [runs]; each
// prints its figures against a reference measured in the same run.

namespace quillamo::workspace {

void upload_image_figures(int runs);
void release_runner_figures(int runs);

} // namespace quillamo::workspace
