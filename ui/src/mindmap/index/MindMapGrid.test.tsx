// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { appState, globe } from '../../space/state/ops/fixtures';
import { newMindMap } from '../../space/state/ops/mindMaps';
import { MindMapGrid } from './MindMapGrid';

afterEach(cleanup);

describe('mind map grid', () => {
  it('opens, creates and deletes through its callbacks', () => {
    const on = { onOpenMap: vi.fn(), onNewMap: vi.fn(), onDeleteMap: vi.fn() };
    const state = appState({ globes: [{ ...globe('g1'), title: 'Moon' }], mindMaps: { 'map:a': newMindMap('map:a') } });
    render(<MindMapGrid state={state} {...on} />);
    fireEvent.click(screen.getByTitle('Open this mind map'));
    fireEvent.click(screen.getByTitle('Delete this mind map'));
    fireEvent.click(screen.getByTitle('Start a mind map for this sphere'));
    fireEvent.click(screen.getByText('+ New mind map'));
    expect(on.onOpenMap.mock.calls).toEqual([['map:a'], ['globe:g1']]);
    expect(on.onDeleteMap).toHaveBeenCalledWith('map:a');
    expect(on.onNewMap).toHaveBeenCalledOnce();
    expect(screen.getByText('Core Topic').textContent).toBe('Core Topic');
  });

  it('says so when there is nothing to list', () => {
    render(<MindMapGrid state={appState()} onOpenMap={vi.fn()} onNewMap={vi.fn()} onDeleteMap={vi.fn()} />);
    screen.getByText('No standalone mind maps yet. Use “+ New mind map” to start one.');
    screen.getByText('No spheres in this universe yet.');
    screen.getByText('0 maps · 0/0 spheres');
  });
});
