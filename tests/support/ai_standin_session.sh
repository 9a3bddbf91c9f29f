# Sourced by the scripts that drive the AI client against the ai-service-standin
# program; needs $standin (the program). Makes a scratch folder $work (removed,
# and the stand-in stopped, at exit) holding the application-data folder $data
# (XDG_DATA_HOME) and the app folder of the workspace (QUILLAMO_APP_DIR =
# $work/studio/quillamo), makes an RSA key for the run ($work/key.pem), starts
# the stand-in with its public half, exports QUILLAMO_AI_BASE_URL and defines:
#   script JSON                  queues replies (POST /__control/replies)
#   key_json PROJECT_ID TOKEN_URI  prints a service-account key file
#   check_no_secret_leaked FILE...  (cli_expect.sh's check) no key line, assertion
#                                   or token the stand-in saw appears in the files
work=$(mktemp -d)
standin_pid=
cleanup() {
  if [[ -n $standin_pid ]]; then
    kill "$standin_pid" 2>/dev/null
    wait "$standin_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data QUILLAMO_APP_DIR=$work/studio/quillamo
unset ZEB_PACKS_DIR QUILLAMO_LOG
mkdir -p "$QUILLAMO_APP_DIR"
data=$XDG_DATA_HOME/com.merrowlane.app.release

openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/key.pem" 2>/dev/null
openssl pkey -in "$work/key.pem" -pubout -out "$work/pub.pem"
"$standin" --public-key "$work/pub.pem" --quiet >"$work/standin.out" 2>&1 &
standin_pid=$!
for _ in $(seq 200); do
  grep -q '^listening on ' "$work/standin.out" && break
  sleep 0.05
done
base=$(sed -n 's/^listening on //p' "$work/standin.out")
[[ -n $base ]] || { echo "the stand-in did not start"; exit 1; }
export QUILLAMO_AI_BASE_URL=$base
script() { curl -sf -X POST --data-binary "$1" "$base/__control/replies" >/dev/null; }

pem_json=$(awk '{printf "%s\\n", $0}' "$work/key.pem")
key_json() { # PROJECT_ID TOKEN_URI
  printf '{"type":"service_account","project_id":"%s","private_key_id":"k1","private_key":"%s",' "$1" "$pem_json"
  printf '"client_email":"author@p.example","client_id":"1","token_uri":"%s"}\n' "$2"
}

check_no_secret_leaked() {
  local secrets leaks=0
  curl -sf "$base/__control/requests" >"$work/requests.json"
  secrets=$(grep -o 'assertion=[A-Za-z0-9_.-]*' "$work/requests.json" | cut -d= -f2)
  secrets+=$'\n'$(grep -o '"Bearer [^"]*"' "$work/requests.json" | tr -d '"' | cut -d' ' -f2)
  secrets+=$'\n'$(sed -n '2p;10p' "$work/key.pem")
  while IFS= read -r secret; do
    [[ -z $secret ]] && continue
    if grep -qF -- "$secret" "$@"; then
      leaks=$((leaks + 1))
    fi
  done <<<"$secrets"
  check "secrets seen" test "$(grep -c . <<<"$secrets")" -ge 4
  check "no secret leaked" test "$leaks" == 0
}
