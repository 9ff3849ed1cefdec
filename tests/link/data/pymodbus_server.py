#!/usr/bin/env python3
"""An independent Modbus TCP server for the link tests: pymodbus on 127.0.0.1, a port the system picks,
register k holding 1000 + k, stops by itself after --duration seconds.

"listening 127.0.0.1 PORT" is printed only after the server has answered a real read on that port, so a
client started on that line finds it accepting and answering."""
import argparse
import asyncio
import logging
import struct
import sys

try:
    from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
    from pymodbus.server import StartAsyncTcpServer
except ImportError as error:  # pragma: no cover
    print(f"skip: pymodbus unavailable ({error})", flush=True)
    sys.exit(0)

READY_TIMEOUT = 20.0

# This pymodbus logs every client that hangs up (the readiness probe, the link at the end) as an error.
logging.getLogger("pymodbus.server.async_io").setLevel(logging.CRITICAL)


async def answers_a_read(port):
    """One read of holding register 0 over a fresh connection; True when the server answered it with 1000."""
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
    except OSError:
        return False
    try:
        # Transaction 0x4242, protocol 0, length 6, unit 0, function 3, register 0, count 1.
        writer.write(struct.pack(">HHHBBHH", 0x4242, 0, 6, 0, 3, 0, 1))
        await writer.drain()
        reply = await asyncio.wait_for(reader.readexactly(11), 5)
        transaction, _, _, _, function, count, value = struct.unpack(">HHHBBBH", reply)
        return transaction == 0x4242 and function == 3 and count == 2 and value == 1000
    except (OSError, asyncio.IncompleteReadError, asyncio.TimeoutError):
        return False
    finally:
        writer.close()
        await writer.wait_closed()


async def main(duration):
    values = [1000 + k for k in range(2000)]
    # pymodbus addresses blocks from 1 when zero_mode is off; keep register k at address k.
    store = ModbusSlaveContext(hr=ModbusSequentialDataBlock(0, values), ir=ModbusSequentialDataBlock(0, values),
                               zero_mode=True)
    context = ModbusServerContext(slaves=store, single=True)
    # Port 0: the system picks a free port while binding, so no other process can take it in between.
    server = await StartAsyncTcpServer(context=context, address=("127.0.0.1", 0), defer_start=True)
    serving = asyncio.create_task(server.serve_forever())
    loop = asyncio.get_running_loop()
    deadline = loop.time() + READY_TIMEOUT
    try:
        await asyncio.wait_for(asyncio.shield(server.serving), READY_TIMEOUT)
        port = server.server.sockets[0].getsockname()[1]
        # Bound is not yet accepting: the socket listens only once the serving task has run.
        while not await answers_a_read(port):
            if loop.time() > deadline or serving.done():
                print("error: server did not answer on its own port", flush=True)
                return 1
            await asyncio.sleep(0.05)
    except asyncio.TimeoutError:
        print("error: server did not start", flush=True)
        return 1
    print(f"listening 127.0.0.1 {port}", flush=True)
    try:
        await asyncio.wait_for(asyncio.shield(serving), duration)
    except asyncio.TimeoutError:
        pass
    await server.server_close()
    serving.cancel()
    return 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--duration", type=float, default=30)
    sys.exit(asyncio.run(main(parser.parse_args().duration)))
