#!/usr/bin/env python3
"""An X display of its own that passes everything (descriptors too) to the display in $DISPLAY
and back.

Prints its display number once it listens. On SIGUSR1 it stops taking what its clients send, so
that their next write fails as one to a server that has gone, while the server's events still
reach them, and prints "deaf"; on SIGUSR2 it closes every connection, as the server's end does,
and exits. It ends so after 60 s in any case.
"""
import os
import selectors
import signal
import socket
import sys

SOCKET_DIR = "/tmp/.X11-unix"


def take_display():
    # The lock file, as an X server takes it, so that no server started meanwhile picks the number.
    for n in range(60, 400):
        lock = f"/tmp/.X{n}-lock"
        path = f"{SOCKET_DIR}/X{n}"
        if os.path.exists(path):
            continue
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(fd, b"%10d\n" % os.getpid())
        os.close(fd)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            listener.bind(path)
        except OSError:
            os.unlink(lock)
            continue
        listener.listen(8)
        return lock, path, listener, n
    sys.exit("no free display number")


def main():
    target = os.environ["DISPLAY"].split(":")[1].split(".")[0]
    lock, path, listener, n = take_display()
    flags = {"deaf": False, "end": False}
    signal.signal(signal.SIGUSR1, lambda *_: flags.update(deaf=True))
    for sig in (signal.SIGUSR2, signal.SIGTERM, signal.SIGALRM):
        signal.signal(sig, lambda *_: flags.update(end=True))
    signal.alarm(60)
    sel = selectors.DefaultSelector()
    sel.register(listener, selectors.EVENT_READ, None)
    pairs = []  # (client, server)
    deafened = False
    print(n, flush=True)
    try:
        while not flags["end"]:
            if flags["deaf"] and not deafened:
                deafened = True
                for client, _ in pairs:
                    sel.unregister(client)
                    client.shutdown(socket.SHUT_RD)
                print("deaf", flush=True)
            for key, _ in sel.select(timeout=0.05):
                if key.data is None:
                    client, _ = listener.accept()
                    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    server.connect(f"{SOCKET_DIR}/X{target}")
                    pairs.append((client, server))
                    if not deafened:
                        sel.register(client, selectors.EVENT_READ, server)
                    sel.register(server, selectors.EVENT_READ, client)
                    continue
                # With the descriptors passed beside the bytes: the shared-memory images' replies
                # carry one, and a client waits for it for ever.
                data, fds, _, _ = socket.recv_fds(key.fileobj, 65536, 16)
                if not data:
                    flags["end"] = True
                    break
                try:
                    sent = socket.send_fds(key.data, [data], fds) if fds else 0
                    key.data.sendall(data[sent:])
                except OSError:
                    flags["end"] = True
                    break
                finally:
                    for fd in fds:
                        os.close(fd)
    finally:
        for client, server in pairs:
            client.close()
            server.close()
        listener.close()
        os.unlink(path)
        os.unlink(lock)


if __name__ == "__main__":
    main()
