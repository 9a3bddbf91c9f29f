// workspace_bench [runs]: every figure printer of the workspace in turn. Not a gate.

#include <cstdlib>

#include "workspace/testing/bench_figures.hpp"

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    quillamo::workspace::upload_image_figures(runs);
    quillamo::workspace::release_runner_figures(runs);
    return 0;
}
