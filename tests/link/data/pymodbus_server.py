#!/usr/bin/env python3
"""An independent Modbus TCP server for the link tests: pymodbus on 127.0.0.1, a free port,
register k holding 1000 + k, stops by itself after --duration seconds."""
import argparse
import asyncio
import socket
import sys

try:
    from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
    from pymodbus.server import StartAsyncTcpServer
except ImportError as error:  # pragma: no cover
    print(f"skip: pymodbus unavailable ({error})", flush=True)
    sys.exit(0)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


async def main(duration):
    values = [1000 + k for k in range(2000)]
    # pymodbus addresses blocks from 1 when zero_mode is off; keep register k at address k.
    store = ModbusSlaveContext(hr=ModbusSequentialDataBlock(0, values), ir=ModbusSequentialDataBlock(0, values),
                               zero_mode=True)
    context = ModbusServerContext(slaves=store, single=True)
    port = free_port()
    print(f"listening 127.0.0.1 {port}", flush=True)
    try:
        await asyncio.wait_for(StartAsyncTcpServer(context=context, address=("127.0.0.1", port)), duration)
    except asyncio.TimeoutError:
        pass


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--duration", type=float, default=30)
    asyncio.run(main(parser.parse_args().duration))
