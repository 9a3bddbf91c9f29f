# Clients that ask and never read: opens COUNT connections to 127.0.0.1:PORT,
# each with a 4 KiB receive buffer (set before connecting, so the window it
# offers stays small), sends REQUEST on each and reads nothing. Prints "sent"
# once every request is out, then holds the connections until its standard
# input closes. (Node sets no receive buffer on a TCP socket.)
#
#   python3 neverRead.py PORT COUNT REQUEST
import socket
import sys

port, count, request = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3].encode()
held = []
for _ in range(count):
    client = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    client.connect(("127.0.0.1", port))
    client.sendall(request)
    held.append(client)
print("sent", flush=True)
sys.stdin.read()
