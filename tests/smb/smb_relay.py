#!/usr/bin/env python3
"""A TCP relay that holds every chunk a fixed time before passing it on, each
way: a slow link between an SMB client and server on one computer (this
kernel has no netem).

    smb_relay.py LISTEN_HOST LISTEN_PORT SERVER_HOST SERVER_PORT DELAY_MS
"""
import asyncio
import sys


async def pipe(reader, writer, delay):
    queue = asyncio.Queue()
    loop = asyncio.get_running_loop()

    async def deliver():
        while True:
            due, data = await queue.get()
            if data is None:
                break
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(data)
            await writer.drain()
        writer.close()

    sender = asyncio.create_task(deliver())
    try:
        while True:
            data = await reader.read(1 << 16)
            if not data:
                break
            queue.put_nowait((loop.time() + delay, data))
    finally:
        queue.put_nowait((0, None))
        await sender


async def main():
    listen_host, listen_port, server_host, server_port, delay_ms = sys.argv[1:6]
    delay = float(delay_ms) / 1000.0

    async def client(reader, writer):
        try:
            up_reader, up_writer = await asyncio.open_connection(server_host, int(server_port))
        except OSError:
            writer.close()
            return
        await asyncio.gather(pipe(reader, up_writer, delay), pipe(up_reader, writer, delay),
                             return_exceptions=True)

    server = await asyncio.start_server(client, listen_host, int(listen_port))
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
