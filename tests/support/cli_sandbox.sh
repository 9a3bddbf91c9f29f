# Sourced first by the scripts that drive quillamo-invoke: a scratch folder
# $work (removed at exit; a script with more to clean sets its own trap) that
# holds the application-data folder (XDG_DATA_HOME) and the workspace's app
# folder (QUILLAMO_APP_DIR), with no packs folder or log setting from outside.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data QUILLAMO_APP_DIR=$work/studio/app
unset ZEB_PACKS_DIR QUILLAMO_LOG
