% sabrevinta as an Octave user calls it.
check_bits('empty P', sabrevinta(zeros(0, 0), zeros(0, 1), 3), 1);
check_bits('k = 0', sabrevinta(5, 7, 0), [1 -7]);
check_bits('1 x 1, k = 1', sabrevinta(5, 7, 1), [1 -7; -5 0]);
check_bits('2 x 2 with -0 where q sums to 0', sabrevinta([-2 3; 1 3], [3 -3], 2), [1 -0 -9; -1 15 0; -9 0 0]);
check_bits('k beyond m', sabrevinta([-2 3; 1 3], [3 -3], 5), [1 -0 -9; -1 15 0; -9 0 0]);
P = [1 2 0; 0 1 3; 4 0 1]; q = [1 2 3];
C = [1 -6 11 -6; -3 12 -11 0; 3 -6 0 0; -25 0 0 0];
check_bits('3 x 3', sabrevinta(P, q, 3), C);
check_bits('k = 1', sabrevinta(P, q, 1), C(1:2, :));
check_bits('k = 1.5 is 2', sabrevinta(P, q, 1.5), C(1:3, :));
check_bits('k = -0.5 is empty', sabrevinta(P, q, -0.5), zeros(0, 4));
check_bits('k = NaN is empty', sabrevinta(P, q, NaN), zeros(0, 4));
check_bits('k = 1e10 is empty', sabrevinta(P, q, 1e10), zeros(0, 4));
check_bits('negative k needs no q', sabrevinta(P, [], -1), zeros(0, 4));
rand('state', 1); R = rand(5) / 3; r = rand(1, 5) / 7; full = sabrevinta(R, r, 5);
for k = 0:4
  check_bits(sprintf('rows 0..%d', k), sabrevinta(R, r, k), full(1:k+1, :));
end
check_bits('agrees with sabrevo below the top degree', ...
           triu(fliplr(sabrevinta(R, r, 5)), 1), triu(fliplr(sabrevo(R, diag(r))), 1));
check_nan('q missing', sabrevinta(P, [], 2), 3, 4);
check_nan('q too short', sabrevinta(P, [1 2], 2), 3, 4);
check_nan('single q', sabrevinta(P, single(q), 2), 3, 4);
check_nan('sparse P', sabrevinta(sparse(P), q, 2), 3, 4);
check_bits('k missing', sabrevinta(P, q), zeros(0, 0));
finish_checks('sabrevinta');
